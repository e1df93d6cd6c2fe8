#pragma once

#include <exception>
#include <string>

// A failure of a database list source. It carries the engine's description of the
// fault, or only a status code when the engine has no description.
class CDaoException : public std::exception
{
public:
  explicit CDaoException(std::string description, long scode = 0)
    : m_strDescription(std::move(description)), m_scode(scode)
  {
  }

  // The failures every recordset reports alike.
  static CDaoException NoCurrentRecord() { return CDaoException("No current record."); }
  static CDaoException NoSuchField() { return CDaoException("Item not found in this collection."); }

  const char* what() const noexcept override { return m_strDescription.c_str(); }
  bool HasErrorInfo() const { return !m_strDescription.empty(); }

  std::string m_strDescription;
  long m_scode;
};
