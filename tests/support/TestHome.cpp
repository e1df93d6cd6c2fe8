#include "support/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ISecretStore.h"
#include "settings/ProfileStore.h"

namespace {

// The variables a test home changes exist before main, empty where the environment
// lacks them (the XDG rules read an empty value as none). A later setenv then only
// swaps a value in place and never moves the environment under a thread that reads
// it, such as the window tests' watchdog.
[[maybe_unused]] const bool XDG_NAMES_EXIST = [] {
  setenv("XDG_CONFIG_HOME", "", 0);
  setenv("XDG_DATA_HOME", "", 0);
  return true;
}();

std::string EnvironmentValue(const char* name)
{
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

CTestHome::CTestHome()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "rq-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  m_Root = pattern;
  m_OldConfig = EnvironmentValue("XDG_CONFIG_HOME");
  m_OldData = EnvironmentValue("XDG_DATA_HOME");
  setenv("XDG_CONFIG_HOME", (m_Root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (m_Root + "/data").c_str(), 1);
  SetRegistryProfilePath("");
  SetSecretStore(&m_Secrets);
}

CTestHome::~CTestHome()
{
  SetSecretStore(nullptr);
  SetRegistryProfilePath("");
  setenv("XDG_CONFIG_HOME", m_OldConfig.c_str(), 1);
  setenv("XDG_DATA_HOME", m_OldData.c_str(), 1);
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
