#pragma once
// The data-access layer: connections, commands, record sets and stored procedures.
#include "ado/command.h"
#include "ado/connection.h"
#include "ado/errors.h"
#include "ado/procedures.h"
#include "ado/recordset.h"
#include "ado/sql.h"
#include "ado/types.h"
#include "ado/wait.h"
