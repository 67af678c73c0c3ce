#pragma once
#include <memory>
#include <new>
#include <utility>

namespace glyphsmith {

// Leaves the elements a vector makes without a value as the memory held
// them: for bytes every one of which is written before it is read (a
// picture whose parts clear their own rows side by side, deflate's output).
template <class T>
struct UnfilledAllocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

}  // namespace glyphsmith
