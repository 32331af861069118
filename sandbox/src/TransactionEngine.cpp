#include "TransactionEngine.h"

#include "SqliteDb.h"
#include "StoreTransaction.h"

namespace sandbox {

TransactionEngine::TransactionEngine() = default;

TransactionEngine::~TransactionEngine() = default;

std::unique_ptr<SqliteDb> TransactionEngine::openConnection() const {
    auto db = std::make_unique<SqliteDb>(m_storePath);
    // A process that dies keeps every committed change (the log is written before the answer);
    // only a power cut may lose the last ones, which a sandbox can afford for its speed.
    // The log is cut back after a checkpoint, so a burst of writes does not keep it large.
    db->exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
             "PRAGMA journal_size_limit = 67108864");
    return db;
}

void TransactionEngine::open(const QString& storePath, const std::function<void(SqliteDb&)>& make) {
    m_storePath = storePath;
    m_writer = openConnection();
    StoreTransaction t(this, *m_writer, true);
    make(*m_writer);
    t.commit();
}

StoreTransaction& TransactionEngine::current() const {
    StoreTransaction* t = StoreTransaction::running(this);
    if (!t)
        throw StoreError("the store is used outside a transaction");
    return *t;
}

std::unique_ptr<SqliteDb> TransactionEngine::takeReader() const {
    {
        std::lock_guard lock(m_readersMutex);
        if (!m_readers.empty()) {
            std::unique_ptr<SqliteDb> db = std::move(m_readers.back());
            m_readers.pop_back();
            return db;
        }
    }
    return openConnection();
}

void TransactionEngine::giveBackReader(std::unique_ptr<SqliteDb> db) const {
    std::lock_guard lock(m_readersMutex);
    m_readers.push_back(std::move(db));
}

void TransactionEngine::read(const std::function<void(SqliteDb&)>& read) const {
    if (StoreTransaction* t = StoreTransaction::running(this)) {
        read(t->db);
        return;
    }
    std::unique_ptr<SqliteDb> reader = takeReader();
    read(*reader);
    giveBackReader(std::move(reader));
}

bool TransactionEngine::run(const std::function<void()>& work, QString* why, bool* changed) {
    if (changed)
        *changed = false;
    try {
        {
            std::unique_ptr<SqliteDb> reader = takeReader();
            bool wrote = false;
            {
                StoreTransaction t(this, *reader, false);
                try {
                    work();
                    t.commit();
                    wrote = true;
                } catch (const StoreTransaction::NeedsWrite&) {
                }
            }
            giveBackReader(std::move(reader));
            if (wrote)
                return true;
        }
        std::lock_guard lock(m_writeMutex);
        if (changed)
            *changed = true;
        try {
            write(work);
        } catch (const StoreError& e) {
            if (!e.tooLarge())
                throw;
            // The log is brought back into the store file only after a commit, so at a file-size
            // limit it would stay full and refuse every later write. Emptied, it takes this one.
            qWarning("sandbox: %s; the log is brought back into the store file and the change "
                     "tried once more",
                     e.what());
            m_writer->exec("PRAGMA wal_checkpoint(TRUNCATE)");
            write(work);
        }
        return true;
    } catch (const StoreError& e) {
        if (why)
            *why = QString::fromStdString(e.what());
        return false;
    }
}

void TransactionEngine::write(const std::function<void()>& work) {
    StoreTransaction t(this, *m_writer, true);
    work();
    t.commit();
}

void TransactionEngine::beginDirect() {
    m_writeMutex.lock();
    try {
        m_directTransaction = std::make_unique<StoreTransaction>(this, *m_writer, true);
        m_directTransaction->direct = true;
    } catch (const StoreError&) {
        m_writeMutex.unlock();
        throw;
    }
}

void TransactionEngine::endDirect() {
    try {
        m_directTransaction->commit();
    } catch (const StoreError& e) {
        qWarning("sandbox: a direct change was not kept: %s", e.what());
    }
    m_directTransaction.reset();
    m_writeMutex.unlock();
}

} // namespace sandbox
