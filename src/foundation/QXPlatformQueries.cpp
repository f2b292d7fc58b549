// The process-wide platform answers used by the foundation's managers.
#include "foundation/QXPlatformQueries.h"

QXPlatformQueries& QXPlatformQueries::get() {
    static QXPlatformQueries queries;
    return queries;
}

void QXPlatformQueries::resetForTests() { get() = QXPlatformQueries(); }
