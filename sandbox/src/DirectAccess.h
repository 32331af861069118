#pragma once

namespace sandbox {

class TransactionEngine;

// For tests and tools: `std::lock_guard lock(store.mutex())` opens a writing transaction on
// this thread in which the store's accounts may be read and changed; what changed in them is
// committed when the lock is released.
class DirectAccess {
public:
    explicit DirectAccess(TransactionEngine& engine)
        : m_engine(engine) {}
    void lock();
    void unlock();

private:
    TransactionEngine& m_engine;
};

} // namespace sandbox
