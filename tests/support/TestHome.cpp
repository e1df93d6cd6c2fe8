#include "support/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ISecretStore.h"
#include "settings/ProfileStore.h"

CTestHome::CTestHome()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "rq-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  m_Root = pattern;
  if (const char* v = std::getenv("XDG_CONFIG_HOME")) {
    m_bHadConfig = true;
    m_OldConfig = v;
  }
  if (const char* v = std::getenv("XDG_DATA_HOME")) {
    m_bHadData = true;
    m_OldData = v;
  }
  setenv("XDG_CONFIG_HOME", (m_Root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (m_Root + "/data").c_str(), 1);
  SetRegistryProfilePath("");
  SetSecretStore(&m_Secrets);
}

CTestHome::~CTestHome()
{
  SetSecretStore(nullptr);
  SetRegistryProfilePath("");
  if (m_bHadConfig)
    setenv("XDG_CONFIG_HOME", m_OldConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  if (m_bHadData)
    setenv("XDG_DATA_HOME", m_OldData.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(m_Root, ignored);
}

void WriteTestFile(const std::string& path, const std::string& bytes)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadTestFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}
