#include "app/usage_text.h"

#include <stdexcept>

#include "app/platform.h"
#include "charset/gbk.h"

namespace glyphsmith {

namespace {

// Kept readable here; the GBK form is derived once.
const char* const kUsageText =
    "glyphsmith: version " GLYPHSMITH_VERSION "\n"
    "\t-o\t\t指定输出文件名, 同时作为变量名(文件名不包括后缀)\n"
    "\t\t\t\t若不指定该参数则默认为myFont\n"
    "\t\t\t\t此选项还可以指定输出路径,例:\"../src/font(文件名不要加后缀)\"\n"
    "\t-i\t\t指定输入文件, 存有转换字符的txt文本文档(可选)\n"
    "\t-t\t\t指定TrueType字库文件(.ttf)，此为必要参数\n"
    "\t--fallback\t指定后备字库文件, -t字库中没有的字符从中选取, 可多次指定(按顺序查找)\n"
    "\t-c\t\t字体位图输出到C文件(数组), 与\"-b\"互斥(默认参数)\n"
    "\t-b\t\t字体位图输出为bin文件, 与\"-c\"互斥\n"
    "\t--size\t\t指定字体尺寸(高度), 单位:像素, 默认值24\n"
    "\t--bpp\t\t指定像素位数(抗锯齿), 可选的有1,2,4(默认值),8\n"
    "\t--metrics\t指定字符间距, 可选的有box(默认值, 按位图宽度),font(按字体自身的字宽)\n"
    "\t--ascii\t\t转换前加入ascii字符\n"
    "\t--zHanAll\t转换前加入所有汉字\n"
    "\t--zHanCom\t转换前加入常用汉字(约6000个)\n"
    "\t-r\t\t转换前加入指定编码范围的字符, 例:\"0x20-0x7E,0x4E00-0x9FA5\", 可多次指定\n"
    "\t--symbols\t转换前加入命令行中给出的字符(UTF-8文本), 可多次指定\n"
    "\t--level\t\t指定-b输出到bin文件时, 保存在C文件的字体信息等级, 可选的有0(默认值),1\n"
    "\t\t\t\t数值越大, C文件保存的字体信息越多, 文件IO次数越少,\n"
    "\t\t\t\t渲染速度越快, 但C文件占用空间越大\n"
    "\t--cache\t\t指定-b --level 0时C文件中字形信息缓存的条目数, 范围0~4096, 默认值128\n"
    "\t--compress\t逐个压缩字形位图(仍可随机读取), 用于-c与-b, 减小输出文件\n"
    "\t-j\t\t指定渲染字形的工作线程数, 0(默认值)为每个CPU核心一个, 1为单线程\n"
    "\t--version\t显示版本号后退出\n"
    "\n"
    "Tips: -i --ascii --zHanAll --zHanCom -r --symbols六个选项中请至少指定一个选项,\n"
    "以确保有字符可转换.\n";

}  // namespace

const std::string& usageTextUtf8() {
    static const std::string text = kUsageText;
    return text;
}

const std::string& usageTextGbk() {
    static const std::string text = [] {
        GbkText gbk = utf8ToGbk(kUsageText);
        if (!gbk.failure.empty()) throw std::runtime_error(gbk.failure);
        return gbk.bytes;
    }();
    return text;
}

bool consoleIsUtf8() { return platform::consoleIsUtf8(); }

const std::string& usageTextForConsole() {
    return consoleIsUtf8() ? usageTextUtf8() : usageTextGbk();
}

}  // namespace glyphsmith
