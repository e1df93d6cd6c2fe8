#pragma once

#include "lists/database/CDaoException.h"
#include "platform/IMessageBox.h"

// Shows a database failure to the user: the engine's description, or the fixed
// text with the status code when there is none.
void ReportDaoException(const CDaoException& e, IMessageBox& messageBox);
