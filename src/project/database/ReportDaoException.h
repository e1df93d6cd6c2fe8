#pragma once

#include "platform/IMessageBox.h"
#include "project/database/CDaoException.h"

// Shows a database failure to the user: the engine's description, or the fixed
// text with the status code when there is none.
void ReportDaoException(const CDaoException& e, IMessageBox& messageBox);
