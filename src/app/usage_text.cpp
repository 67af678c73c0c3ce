#include "app/usage_text.h"

#include "app/platform.h"
#include "charset/gbk.h"

namespace glyphsmith {

namespace {

// Kept readable here; the GBK form is derived once.
const char* const kUsageText =
    "glyphsmith: version 0.2\n"
    "\t-o\t\t指定输出文件名, 同时作为变量名(文件名不包括后缀)\n"
    "\t\t\t\t若不指定该参数则默认为myFont\n"
    "\t\t\t\t此选项还可以指定输出路径,例:\"../src/font(文件名不要加后缀)\"\n"
    "\t-i\t\t指定输入文件, 存有转换字符的txt文本文档(可选)\n"
    "\t-t\t\t指定TrueType字库文件(.ttf)，此为必要参数\n"
    "\t-c\t\t字体位图输出到C文件(数组), 与\"-b\"互斥(默认参数)\n"
    "\t-b\t\t字体位图输出为bin文件, 与\"-c\"互斥\n"
    "\t--size\t\t指定字体尺寸(高度), 单位:像素, 默认值24\n"
    "\t--bpp\t\t指定像素位数(抗锯齿), 可选的有1,2,4(默认值),8\n"
    "\t--ascii\t\t转换前加入ascii字符\n"
    "\t--zHanAll\t转换前加入所有汉字\n"
    "\t--zHanCom\t转换前加入常用汉字(约6000个)\n"
    "\t--level\t\t指定-b输出到bin文件时, 保存在C文件的字体信息等级, 可选的有0(默认值),1\n"
    "\t\t\t\t数值越大, C文件保存的字体信息越多, 文件IO次数越少,\n"
    "\t\t\t\t渲染速度越快, 但C文件占用空间越大\n"
    "\n"
    "Tips: -i --ascii --zHanAll --zHanComm四个选项中请至少指定一个选项,\n"
    "以确保有字符可转换.\n";

}  // namespace

const std::string& usageTextUtf8() {
    static const std::string text = kUsageText;
    return text;
}

const std::string& usageTextGbk() {
    static const std::string text = utf8ToGbk(kUsageText);
    return text;
}

bool consoleIsUtf8() { return platform::consoleIsUtf8(); }

const std::string& usageTextForConsole() {
    return consoleIsUtf8() ? usageTextUtf8() : usageTextGbk();
}

}  // namespace glyphsmith
