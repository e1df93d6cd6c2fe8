#pragma once

#include <memory>
#include <string>

#include "mail/CFileStamp.h"

// A file made ready to travel as a message part: its media type, its transfer
// encoding and its body in that encoding. The body is shared, so that a file that
// every message of a run carries is encoded once and not copied for each message.
struct CEncodedFile
{
  std::string m_Path;
  std::string m_ContentType;
  std::string m_Transfer;
  std::shared_ptr<const std::string> m_pBody;
  CFileStamp m_Stamp;
};
