#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CRavenqulDoc;

// Merges one record of the mailing list into a text of the message: every merge
// field "[[Name]]" becomes the record's value of the field of that name.
//
// A name is the text up to the first "]]" after the "[["; it holds no "[" and is
// compared byte for byte, untrimmed, with the list's field names (the lowest field
// index wins). A name that is no field name vanishes with its brackets; a "[[" that
// opens no complete field stays as it is; a merged value is never merged again.
// The output grows as needed: nothing is cut.
class CMailMerge
{
public:
  explicit CMailMerge(CRavenqulDoc& document);

  // With source holding "[[" at sourcePos: appends the field's value to dest (or
  // nothing for a name that is no field name), moves sourcePos past the "]]" and
  // returns true. Returns false, with dest and sourcePos unchanged, when no complete
  // field starts there.
  bool ExpandMergeField(std::string& dest, std::string_view source, std::size_t& sourcePos, int record);
  // A header text (To, Subject, From, attachment line) merged for the record into dest.
  void MergeText(const std::string& source, std::string& dest, int record);
  // The body merged for the record into dest and wrapped as the message settings
  // say; returns its length in bytes, the inserted line breaks included.
  std::size_t MergeBody(std::string& dest, int record);

private:
  void MergeInto(const std::string& source, std::string& dest, int record);
  const std::string* FindFieldValue(std::string_view name, int record);

  CRavenqulDoc& m_Document;
  // Reused for every field, so that merging a message allocates next to nothing.
  std::vector<std::string> m_Values;
  std::string m_WrapBuffer;
};
