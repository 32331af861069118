#pragma once

// Told by the payment overlay when the unpaid list is to be reloaded: the order was paid, or
// the server says it can no longer be paid.
class PayViewDelegate {
public:
    virtual ~PayViewDelegate() = default;
    virtual void paysuccess() {}
};
