// The built library as the host sees it: PluginFactory is its only entry, everything else is
// hidden.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <string>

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

TEST(LibraryExportsTest, NoKernelOrDatabaseLibraryAmongItsDependencies)
{
  // The CAD substitute's B-rep kernel and the vault substitute's database live in the host program
  // and the tests only: no library name of them may appear in the built library's dynamic section
  // (or anywhere in the file).
  std::ifstream In(VANTORI_LIBRARY_FILE, std::ios::binary);
  ASSERT_TRUE(In);
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  ASSERT_GT(Bytes.size(), 1000u);
  EXPECT_NE(Bytes.find("libstdc++"), std::string::npos);
  EXPECT_EQ(Bytes.find("libTK"), std::string::npos);
  EXPECT_EQ(Bytes.find("libsqlite3"), std::string::npos);
  EXPECT_EQ(Bytes.find("sqlite3_open"), std::string::npos);
}

} // namespace
