#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/CMemorySecretStore.h"

// A home of its own for one test: XDG_CONFIG_HOME and XDG_DATA_HOME point into a
// fresh temporary folder, the profile follows them, and secrets go to a fresh
// in-memory store. Everything is put back and removed afterwards.
class CTestHome
{
public:
  CTestHome();
  ~CTestHome();
  CTestHome(const CTestHome&) = delete;
  CTestHome& operator=(const CTestHome&) = delete;

  const std::string& Root() const { return m_Root; }
  std::string Path(const std::string& name) const { return m_Root + "/" + name; }
  CMemorySecretStore& Secrets() { return m_Secrets; }

private:
  std::string m_Root;
  std::string m_OldConfig;
  std::string m_OldData;
  CMemorySecretStore m_Secrets;
};

class HomeTest : public ::testing::Test
{
protected:
  CTestHome m_Home;
};

// Small file helpers for tests.
void WriteTestFile(const std::string& path, const std::string& bytes);
std::string ReadTestFile(const std::string& path);
