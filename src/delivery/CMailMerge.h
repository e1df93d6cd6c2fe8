#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CMessageSettings;
class CRavenqulDoc;

// Merges one record of the mailing list into the texts of the message: every merge
// field "[[Name]]" becomes the record's value of the field of that name.
//
// A name is the text up to the first "]]" after the "[["; it holds no "[" and is
// compared byte for byte, untrimmed, with the list's field names (the lowest field
// index wins). A name that is no field name vanishes with its brackets; a "[[" that
// opens no complete field stays as it is; a merged value is never merged again.
// The output grows as needed: nothing is cut.
//
// ReadRecord reads the record once; every merge until the next ReadRecord takes its
// values from that reading, so that the texts of one message never mix two states
// of the list.
class CMailMerge
{
public:
  explicit CMailMerge(CRavenqulDoc& document);

  // Wrapping of bodies, from the message settings.
  void SetWrapping(const CMessageSettings& settings);

  // Reads the record's values. False, with every value empty, when the record cannot
  // be read from the list.
  bool ReadRecord(int record);

  // With source holding "[[" at sourcePos: appends the field's value to dest (or
  // nothing for a name that is no field name), moves sourcePos past the "]]" and
  // returns true. Returns false, with dest and sourcePos unchanged, when no complete
  // field starts there.
  bool ExpandMergeField(std::string& dest, std::string_view source, std::size_t& sourcePos) const;
  // A header text (To, Subject, From, attachment line) merged into dest.
  void MergeText(std::string_view source, std::string& dest) const;
  // The same, appended to what dest holds. With accept, each field's value is
  // handed to it as it is merged; the first one it refuses stops the merge there,
  // with false.
  bool AppendMerged(std::string_view source, std::string& dest,
                    const std::function<bool(std::string_view value)>& accept = {}) const;
  // The body merged into dest and wrapped; returns its length in bytes, the
  // inserted line breaks included.
  std::size_t MergeBody(std::string_view body, std::string& dest);
  // A merged body wrapped as the message settings say: after each blank that stands
  // past the wrap column a CR LF is inserted.
  void WrapBody(std::string& text);

  // Where the field that starts at pos ends (after its "]]"), or npos when no
  // complete field starts there.
  static std::size_t FieldEnd(std::string_view source, std::size_t pos);

private:
  const std::string* FindFieldValue(std::string_view name) const;

  CRavenqulDoc& m_Document;
  bool m_bWrapText = true;
  long m_WrapColumn = 76;
  // The record's values, reused from message to message so that a merge allocates
  // next to nothing.
  std::vector<std::string> m_Values;
  std::string m_WrapBuffer;
};
