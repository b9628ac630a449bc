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
