#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "mail/CFileCache.h"
#include "support/TestHome.h"

namespace {

const std::string PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);

class CFileCacheTest : public HomeTest
{
};

// The size on disk and the growth of the encoding tell whether a file fits the
// server's limit: a file that fits exactly is taken, one byte less of room refuses it.
TEST_F(CFileCacheTest, AFileIsHeldToTheLimitByItsEncodedSize)
{
  const struct
  {
    const char* m_Name;
    FileUse m_Use;
    std::size_t m_Size;
  } cases[] = {
      {"a.bin", FU_ATTACHMENT, 0},     {"b.bin", FU_ATTACHMENT, 1},      {"c.bin", FU_ATTACHMENT, 57},
      {"d.bin", FU_ATTACHMENT, 58},    {"e.bin", FU_ATTACHMENT, 5000},   {"f.eml", FU_ATTACHMENT, 300},
      {"g.png", FU_PICTURE, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    const std::string path = m_Home.Path(c.m_Name);
    std::string bytes = c.m_Use == FU_PICTURE ? PNG_SIGNATURE : "";
    while (bytes.size() < c.m_Size)
      bytes += static_cast<char>('A' + bytes.size() % 26);
    if (std::string(c.m_Name).ends_with(".eml"))
      bytes = "Subject: x\r\n\r\n" + std::string(c.m_Size - 14, 'y');
    WriteTestFile(path, bytes);

    CFileCache unlimited;
    CEncodedFile file;
    std::string error;
    ASSERT_TRUE(unlimited.Encode(path, c.m_Use, file, error)) << error;
    const std::size_t encoded = file.m_pBody->size();

    CFileCache cache;
    cache.SetSizeLimit(encoded + (encoded == 0 ? 1 : 0));
    EXPECT_TRUE(cache.Encode(path, c.m_Use, file, error)) << error;
    if (encoded <= 1)
      continue;
    cache.SetSizeLimit(encoded - 1);
    EXPECT_FALSE(cache.Encode(path, c.m_Use, file, error));
    EXPECT_NE(error.find(path + " (" + std::to_string(bytes.size()) + " bytes, " + std::to_string(encoded) +
                         " once encoded) is larger than the mail server takes in a message (" +
                         std::to_string(encoded - 1) + " bytes)"),
              std::string::npos)
        << error;
  }
}

// A file of gigabytes on disk (sparse, so it costs nothing here) is refused by its
// size alone: reading it would take seconds and gigabytes of memory.
TEST_F(CFileCacheTest, AFileOverTheLimitIsNeverRead)
{
  for (const FileUse use : {FU_ATTACHMENT, FU_PICTURE}) {
    const std::string path = m_Home.Path(use == FU_ATTACHMENT ? "huge.bin" : "huge.png");
    WriteTestFile(path, PNG_SIGNATURE);
    std::filesystem::resize_file(path, 4ull * 1024 * 1024 * 1024);
    CFileCache cache;
    cache.Keep(path);
    cache.SetSizeLimit(10 * 1024 * 1024);
    CEncodedFile file;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(cache.Encode(path, use, file, error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(error.rfind(use == FU_ATTACHMENT ? "The attachment file " + path : "The picture file " + path, 0), 0u)
        << error;
    EXPECT_EQ(file.m_pBody, nullptr);
  }
}

}  // namespace
