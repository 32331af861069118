#pragma once

#include <memory>

namespace kit {

template <class T> class WeakRef;

// The base of the interfaces a view holds weakly, its data source and its delegate: once the
// object behind one is gone the view asks nothing more of it, so no owner has to unset itself
// before it goes.
class WeaklyHeld {
public:
    WeaklyHeld() = default;
    // A copy is an object of its own, with a life of its own.
    WeaklyHeld(const WeaklyHeld&) {}
    WeaklyHeld& operator=(const WeaklyHeld&) { return *this; }

protected:
    ~WeaklyHeld() = default;

private:
    template <class T> friend class WeakRef;
    std::shared_ptr<const char> m_alive = std::make_shared<const char>();
};

// A pointer to a WeaklyHeld object that reads as none once the object is gone. An object that is
// a QWidget too goes before its own child views do, as long as the QWidget is its first base.
template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target)
        : m_target(target) {
        if (target)
            m_alive = static_cast<const WeaklyHeld*>(target)->m_alive;
    }

    T* get() const { return m_alive.expired() ? nullptr : m_target; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    T* m_target = nullptr;
    std::weak_ptr<const char> m_alive;
};

} // namespace kit
