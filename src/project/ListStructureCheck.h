#pragma once

#include <string>

class CRavenqulDoc;

enum class ListStructure
{
  LS_SAME,        // the same fields, in the same order
  LS_DIFFERENT,   // it loads, but its fields are others
  LS_UNREADABLE,  // it does not open; the user has been told why
};

// Whether the list that the document would load from another file (its kind,
// table and query kept) has the same fields as the document's list, in the same
// order. The other list is opened on the side; the document is left as it was.
ListStructure CompareListStructure(CRavenqulDoc& doc, const std::string& path);

// The file a project of the document's kind is pointed at when the user chooses
// path: a folder of tables is the folder of the chosen table file.
std::string ListFileFor(const CRavenqulDoc& doc, const std::string& path);
