// A library that is not the media module: it has no entry point.
extern "C" int trainingsuite_media_stand_in() {
  return 0;
}
