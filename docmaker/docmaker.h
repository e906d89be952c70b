#pragma once
// docmaker turns a document source into a PDF while the suite builds.
//
// A source is Markdown (GitHub's dialect, for its tables) or simple HTML,
// told apart by the file's extension. Its first top-level heading, or an
// HTML <title>, is the document's title: the PDF's metadata carries it and
// every page's footer names it with the page number. A source without a
// title is refused, so a broken source cannot ship as an untitled PDF.
// Tables get ruled cells and a shaded, bold header row so that they read
// as tables on paper.
#include <QString>
#include <memory>
#include <optional>

class QTextDocument;

namespace docmaker {

enum class SourceKind { Markdown, Html };

struct Loaded {
  std::unique_ptr<QTextDocument> doc;  // null when error is set
  QString title;
  QString error;
};

// The source kind for a file name, or nothing for an extension we do not read.
std::optional<SourceKind> kindOf(const QString& fileName);

Loaded fromText(const QString& text, SourceKind kind);
Loaded loadSource(const QString& path);

// Writes doc to pdfPath as A4 pages, telling how many in pageCount; the file
// appears only when the whole PDF was written. Returns an empty text on
// success, else what went wrong.
QString writePdf(const QTextDocument& doc, const QString& title, const QString& pdfPath,
                 int* pageCount = nullptr);

}  // namespace docmaker
