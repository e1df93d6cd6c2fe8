#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

// Every test class registers itself under its name; the test program runs the one
// named on its command line (all of them without a name).
using UiTestFactory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, UiTestFactory>& UiTestClasses();

template <typename T>
struct CUiTestRegistration
{
  explicit CUiTestRegistration(const char* name)
  {
    UiTestClasses()[name] = [] { return std::make_unique<T>(); };
  }
};

#define RQ_UI_TEST(Class) static const CUiTestRegistration<Class> g_##Class##Registration(#Class)
