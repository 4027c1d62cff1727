#pragma once

#include "Storage.h"

#include <QString>

class QSqlError;

// What a database driver's error says failed: SQLite's result code, PostgreSQL's SQLSTATE, or a
// connection that broke. `driver` is Qt's name of the driver ("QSQLITE", "QPSQL").
StorageFault storageFaultOf(const QString& driver, const QSqlError& error);

// The cause for the log line, in a few words that name nothing of the request.
const char* storageFaultText(StorageFault fault);
