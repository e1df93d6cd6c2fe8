/*
 * Runs the registered UI test classes in one program. Arguments that name a registered class
 * choose which classes run, and every other argument is passed on to QTest. With no names, every
 * class runs in map order, which sorts by name. Each class's failures are added up, and any
 * failure gives exit status 1.
 */
#include "helpers/UiTestMain.h"

#include <QApplication>
#include <QTest>
#include <iostream>
#include <vector>

std::map<std::string, UiTestFactory>& UiTestClasses()
{
  static std::map<std::string, UiTestFactory> classes;
  return classes;
}

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  std::vector<std::string> names;
  std::vector<char*> testArgs = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (UiTestClasses().count(argv[i]) > 0) {
      names.push_back(argv[i]);
    } else if (argv[i][0] != '-' && names.empty() && testArgs.size() == 1) {
      // Reached only for a word that is neither a registered class nor an option, coming before
      // any class name or passed-on argument. It is reported as a mistyped class name with status
      // 2.
      std::cerr << "test_ui: no test class " << argv[i] << '\n';
      return 2;
    } else {
      testArgs.push_back(argv[i]);
    }
  }
  if (names.empty()) {
    for (const auto& entry : UiTestClasses())
      names.push_back(entry.first);
  }
  int failures = 0;
  for (const std::string& name : names) {
    std::unique_ptr<QObject> test = UiTestClasses().at(name)();
    failures += QTest::qExec(test.get(), static_cast<int>(testArgs.size()), testArgs.data());
  }
  return failures == 0 ? 0 : 1;
}
