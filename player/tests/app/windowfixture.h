#pragma once
// What the window tests share: a content folder made on the spot with real
// audio clips, and stand-ins that answer message boxes (with a runtime
// folder of their own) and catch the documents handed to the desktop.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include "scratchfolder.h"
#include "session.h"

// A mono 16-bit PCM tone of the given length, written by hand.
QByteArray wavClip(int seconds);

class ContentFolder {
 public:
  ContentFolder();
  QString path(const QString& rel = {}) const;
  // rel may hold bytes that are not valid text; folders are made on the way.
  void file(const QByteArray& rel, const QByteArray& bytes);
  void clip(const QByteArray& rel, int seconds = 30) { file(rel, wavClip(seconds)); }
  void folder(const QByteArray& rel);
  QByteArray native(const QByteArray& rel) const;

  // readMe1st.txt, Alpha (three clips, two described), Beta (one clip), Empty.
  void standard();

 private:
  suitetest::ScratchFolder dir_{"chapterview"};
};

// Answers every message box while it lives and keeps what they said.
using BoxCatcher = suitetest::Session;

// Stands in for the desktop's opener (xdg-open, first on PATH while this
// lives): takes every URL a document would be opened with, and opens
// nothing. With fails(true) it gives up as xdg-open does where no program
// opens the document.
class UrlCatcher {
 public:
  UrlCatcher();
  ~UrlCatcher();
  UrlCatcher(const UrlCatcher&) = delete;
  UrlCatcher& operator=(const UrlCatcher&) = delete;
  // The URLs handed over so far, in order.
  QList<QUrl> opened() const;
  // Waits until n URLs were handed over.
  bool waitOpened(int n) const;
  void fails(bool on);

 private:
  suitetest::ScratchFolder dir_{"opener"};
  QByteArray path_;
};
