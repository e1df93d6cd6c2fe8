#pragma once

#include <string>
#include <vector>

#include "lists/database/CFieldValue.h"

// A folder of an Outlook data file and its contacts, one row of values per contact
// in the order of PstContactFields().
struct CContactFolder
{
  std::string m_Name;
  std::vector<std::vector<CFieldValue>> m_Contacts;
};
