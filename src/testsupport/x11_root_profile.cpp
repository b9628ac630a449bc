// Sets an ICC profile on an X root window as a colour-managed desktop does, for the tests of
// the display probe: x11_root_profile SCREEN ATOM FILE puts FILE's bytes into the property
// ATOM (CARDINAL, 8-bit) of the root window of X screen SCREEN of $DISPLAY; FILE "-" deletes
// the property.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SCREEN ATOM FILE|-\n", argv[0]);
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot connect to the display\n");
    return 1;
  }
  int screen = std::atoi(argv[1]);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (; it.rem && screen > 0; xcb_screen_next(&it), --screen) {
  }
  if (!it.rem) {
    std::fprintf(stderr, "no screen %s\n", argv[1]);
    return 1;
  }
  const xcb_window_t root = it.data->root;
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(argv[2])), argv[2]), nullptr);
  if (!atom) return 1;
  if (std::string(argv[3]) == "-") {
    xcb_delete_property(c, root, atom->atom);
  } else {
    std::ifstream in(argv[3], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "cannot read %s\n", argv[3]);
      return 1;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8,
                        static_cast<uint32_t>(bytes.size()), bytes.data());
  }
  std::free(atom);
  // A round trip: the property is set when the program ends.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  return 0;
}
