// The built library as the host sees it: PluginFactory is its only entry, everything else is
// hidden.
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{

TEST(LibraryExportsTest, OnlyPluginFactoryIsVisible)
{
  void* Library = dlopen(VANTORI_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(Library, nullptr) << dlerror();
  EXPECT_NE(dlsym(Library, "PluginFactory"), nullptr);
  // The library's own functions and globals stay inside it (mangled names of a few of them).
  for (const char* Hidden :
       {"_Z24InitialiseVantoriLibraryv", "_Z22FinaliseVantoriLibraryv", "GlobalReg",
        "_Z9GetClientv",
        "_Z13AddOneMessageRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES6_S6_S6_i"})
  {
    SCOPED_TRACE(Hidden);
    EXPECT_EQ(dlsym(Library, Hidden), nullptr);
  }
  dlclose(Library);
}

} // namespace
