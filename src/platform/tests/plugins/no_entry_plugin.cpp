// A library in the plug-in folder that forgot its entry.
extern "C" __attribute__((visibility("default"))) int not_the_entry() { return 1; }
