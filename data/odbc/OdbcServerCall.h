#pragma once

#include <sql.h>

#include "data/worker/RunControl.h"

// Makes `call`, an execute or a fetch of the statement, where a stop may reach the driver. A driver may
// take SQLCancel outside a call of the statement as closing its cursor, and free the result under a value
// being read (MariaDB's does): the cancel is sent only while the worker is inside a call that waits on the
// server (`interruptible`). Between calls the worker sees the stop itself: a stop asked before the call
// leaves it unmade.
template <typename Call>
SQLRETURN CallServer(RunControl& run, SQLHSTMT statement, bool interruptible, Call call)
{
    if (run.StopAsked())
        return SQL_ERROR;
    if (!interruptible)
        return call();
    const RunControl::Interruptible cancel(run, [statement] { SQLCancel(statement); });
    return call();
}
