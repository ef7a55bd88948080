#pragma once
// The source of the apportionment procedure SP_RATEIO_PRVD, as the procedure step runs it.
#include <string>

namespace quor::release {

// The whole CREATE OR ALTER PROCEDURE statement (the window's MemoSQLProcedure text).
const std::string& MemoSQLProcedure();

}  // namespace quor::release
