// A library that is none of the program's modules: it has no entry point.
extern "C" int trainingsuite_module_stand_in() {
  return 0;
}
