/*
 * Sorts a Qt SQL error into a StorageFault and gives each fault a short Russian phrase. The
 * driver's name picks the table: the SQLSTATE for QPSQL, a numeric result code for other drivers.
 * A code that its table does not know becomes Other, which has a general phrase. Neither step
 * reads the error's message text or keeps state.
 */
#include "StorageFaults.h"

#include <QSqlError>

namespace {

// An extended code such as 778 (0x30A, a failed write) keeps 10 in its low byte and so lands on
// DiskError.
StorageFault sqliteFault(int code)
{
    // The primary result code is the low byte of an extended one.
    switch (code & 0xFF) {
    case 13: return StorageFault::DiskFull; // SQLITE_FULL
    case 8: // SQLITE_READONLY
    case 23: // SQLITE_AUTH
        return StorageFault::ReadOnly;
    case 10: // SQLITE_IOERR
    case 14: // SQLITE_CANTOPEN
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return StorageFault::DiskError;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return StorageFault::Busy;
    default: return StorageFault::Other;
    }
}

StorageFault postgresFault(const QString& state, QSqlError::ErrorType type)
{
    // Errors from the database server carry a state; those of a broken connection often do not.
    if (state.isEmpty())
        return type == QSqlError::ConnectionError || type == QSqlError::StatementError ? StorageFault::Unreachable
                                                                                         : StorageFault::Other;
    // The P matters: 57P01, a server shutting down, matches, while 57014, a cancelled statement,
    // falls through to Other.
    if (state.startsWith("08") || state.startsWith("57P"))
        return StorageFault::Unreachable;
    // Compared whole, since its class 53 also holds 53300, too many connections, which is Busy
    // below.
    if (state == "53100")
        return StorageFault::DiskFull;
    if (state.startsWith("58"))
        return StorageFault::DiskError;
    if (state == "25006")
        return StorageFault::ReadOnly;
    // Serialization failure, deadlock, too many connections and a lock not available: all may pass
    // by themselves.
    if (state == "40001" || state == "40P01" || state == "53300" || state == "55P03")
        return StorageFault::Busy;
    return StorageFault::Other;
}

} // namespace

StorageFault storageFaultOf(const QString& driver, const QSqlError& error)
{
    if (driver == "QPSQL")
        return postgresFault(error.nativeErrorCode(), error.type());
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number ? sqliteFault(code) : StorageFault::Other;
}

const char* storageFaultText(StorageFault fault)
{
    switch (fault) {
    case StorageFault::DiskFull: return "на диске базы данных нет свободного места";
    case StorageFault::ReadOnly: return "база данных недоступна для записи";
    case StorageFault::DiskError: return "база данных не читается или не пишется с диска";
    case StorageFault::Unreachable: return "нет связи с базой данных";
    case StorageFault::Busy: return "база данных занята другими запросами";
    case StorageFault::Conflict: return "запись респондента раз за разом опережали другие";
    // Listed without a default label, so that a compiler can warn when a new fault has no phrase.
    case StorageFault::Other: break;
    }
    return "ошибка базы данных";
}
