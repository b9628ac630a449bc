# LLVM's linker where it is installed (scripts/bootstrap installs it): it links the test
# programs and their debug information several times faster than the GNU linker, with the
# same result. -DVEYRA_LLD=OFF keeps the compiler's default linker.
option(VEYRA_LLD "Link with lld when the compiler can use it" ON)
if(VEYRA_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" VEYRA_HAVE_LLD)
  if(VEYRA_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Debug information compressed in objects and in what is linked: the build tree takes about
# half the disk, and gdb and the sanitizers' symbolizer read it as before.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-gz VEYRA_HAVE_GZ)
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" VEYRA_HAVE_COMPRESSED_LINK)
if(VEYRA_HAVE_GZ AND VEYRA_HAVE_COMPRESSED_LINK)
  add_compile_options(-gz)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()
