#pragma once

#include "Database.h"

namespace tarvix::db {

// Opens a transaction (a savepoint inside an open one) and rolls it back on destruction
// unless commit() was called: a chain of steps either lands whole or not at all.
class TransactionGuard {
public:
    explicit TransactionGuard(const Database& db) : m_db(db) { m_db.begin(); }
    ~TransactionGuard()
    {
        if (!m_done)
            m_db.rollback();
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit()
    {
        m_db.commit();
        m_done = true;
    }

private:
    Database m_db;
    bool m_done = false;
};

} // namespace tarvix::db
