/*
 * Lets std::lock_guard open and close a direct engine transaction.
 */
#include "DirectAccess.h"

#include "TransactionEngine.h"

namespace sandbox {

void DirectAccess::lock() {
    m_engine.beginDirect();
}

void DirectAccess::unlock() {
    m_engine.endDirect();
}

} // namespace sandbox
