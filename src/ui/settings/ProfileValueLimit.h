#pragma once

#include <string>

class IMessageBox;

// A profile value holds at most PROFILE_BUFFER_SIZE - 1 bytes. A longer text is cut
// there, on a character boundary, and the user is told which text was cut, so that
// the record and the profile keep the same text and nothing is lost silently.
void CutToProfileValue(std::string& value, const std::string& textName, IMessageBox& messageBox);
