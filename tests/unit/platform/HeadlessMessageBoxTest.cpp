/*
 * Expects the console message box to print each text on its own line and to give the cautious
 * answer: OK for an OK box, No for a yes/no box and Cancel for an OK/Cancel box.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/CHeadlessMessageBox.h"

namespace {

TEST(HeadlessSeams, MessageBoxesPrintAndAnswerCautiously)
{
  std::ostringstream out;
  CHeadlessMessageBox box(out);
  EXPECT_EQ(box.Show("Note", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(box.Show("Continue?", MB_YESNO | MB_ICONINFORMATION), IDNO);
  EXPECT_EQ(box.Show("Go on?", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(out.str(), "Note\nContinue?\nGo on?\n");
}

}  // namespace
