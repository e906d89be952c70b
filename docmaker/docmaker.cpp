/*
 * Parses Markdown or HTML into a styled QTextDocument and prints that as a paged PDF. loadSource
 * picks the kind from the file's extension, decodes the bytes as UTF-8 and hands the text to
 * fromText, which finds the title before it styles tables and headings. writePdf then works on its
 * own clone, laid out for the PDF's resolution, where headings are moved before the pages are
 * counted and painted. Errors travel back as text, in Loaded or as the result of writePdf, and an
 * empty text means success.
 */
#include "docmaker.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace docmaker {

namespace {

const QColor headerShade(0xE4, 0xE8, 0xEE);
const QColor ruleColour(0x70, 0x78, 0x80);

void styleTable(QTextTable& table) {
  QTextTableFormat format = table.format();
  format.setBorder(0.75);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderBrush(ruleColour);
  format.setBorderCollapse(true);
  format.setCellSpacing(0);
  format.setCellPadding(5);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  format.setHeaderRowCount(1);  // repeated when a table breaks across pages
  format.setTopMargin(6);
  format.setBottomMargin(6);
  table.setFormat(format);
  // With collapsed borders the rules are the cells' own, so every cell gets them.
  for (int row = 0; row < table.rows(); ++row) {
    for (int column = 0; column < table.columns(); ++column) {
      QTextTableCell cell = table.cellAt(row, column);
      // Starts from the cell's own format, so that what the parser stored there, such as a column
      // span, survives the new borders.
      QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
      cellFormat.setBorder(0.75);
      cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      cellFormat.setBorderBrush(ruleColour);
      if (row == 0) cellFormat.setBackground(headerShade);
      cell.setFormat(cellFormat);
      if (row > 0) continue;
      QTextCursor cursor = cell.firstCursorPosition();
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      QTextCharFormat bold;
      bold.setFontWeight(QFont::Bold);
      // Merging touches the weight alone, so italic or fixed-width text in a header cell stays as
      // it is.
      cursor.mergeCharFormat(bold);
    }
  }
}

// Air above a heading, so that sections stand apart on the page.
void spaceHeadings(QTextDocument& doc) {
  QTextCursor cursor(&doc);
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level == 0) continue;
    // setBlockFormat replaces the whole format. A fresh one would drop the heading level, which
    // keepHeadingsWithText looks for later.
    QTextBlockFormat format = block.blockFormat();
    format.setTopMargin(level == 1 ? 0 : 14);
    format.setBottomMargin(level == 1 ? 10 : 5);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
  }
}

// childFrames lists direct children only, so the walk recurses to reach tables nested in the cells
// of other tables.
void styleTables(QTextFrame* frame) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) styleTable(*table);
    styleTables(child);
  }
}

// The first level-1 heading decides, even if its text is blank; the empty result then makes
// fromText refuse the source.
QString firstHeading(const QTextDocument& doc) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 1) return block.text().trimmed();
  }
  return {};
}

// A heading left alone at the foot of a page goes to the next one, with its
// text. Each move lays the document out again, so pages are looked at anew.
void keepHeadingsWithText(QTextDocument& doc) {
  // The page size must be set before this runs, since every page number below is a division by its
  // height.
  const qreal pageHeight = doc.pageSize().height();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  auto pageOf = [&](const QTextBlock& b) {
    // Pages count from 0 and go by a block's bottom edge: with pages 1000 high, a bottom at 2500
    // is page 2. A paragraph that starts below its heading but ends on the next page therefore
    // moves the heading too.
    return static_cast<int>(layout->blockBoundingRect(b).bottom() / pageHeight);
  };
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextBlock next = block.next();
    if (block.blockFormat().headingLevel() == 0 || !next.isValid()) continue;
    // This heading already starts a page, so another break could not bring it closer to its text.
    if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
    if (pageOf(next) <= pageOf(block)) continue;
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(block).setBlockFormat(format);
  }
}

}  // namespace

std::optional<SourceKind> kindOf(const QString& fileName) {
  // The suffix is what follows the last dot of the name itself, so "docs.md/Info" has none, and
  // "NOTES.MD" matches once lowered.
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == u"md" || suffix == u"markdown") return SourceKind::Markdown;
  if (suffix == u"html" || suffix == u"htm") return SourceKind::Html;
  return std::nullopt;
}

Loaded fromText(const QString& text, SourceKind kind) {
  Loaded out;
  out.doc = std::make_unique<QTextDocument>();
  QTextDocument& doc = *out.doc;
  QFont body(QStringLiteral("Liberation Sans"));
  body.setPointSizeF(10.5);
  doc.setDefaultFont(body);
  doc.setDocumentMargin(0);  // the page margins are the writer's
  if (kind == SourceKind::Markdown) {
    doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    out.title = firstHeading(doc);
  } else {
    doc.setHtml(text);
    out.title = doc.metaInformation(QTextDocument::DocumentTitle).trimmed();
    // A missing or blank <title> falls back to the first <h1>.
    if (out.title.isEmpty()) out.title = firstHeading(doc);
  }
  if (out.title.isEmpty()) {
    // Destroys the document that doc refers to, so nothing may use doc after this. Callers can
    // rely on a null document whenever error is set.
    out.doc.reset();
    out.error = QStringLiteral("the source has no title: start it with a first-level heading");
    return out;
  }
  styleTables(doc.rootFrame());
  spaceHeadings(doc);
  return out;
}

Loaded loadSource(const QString& path) {
  const std::optional<SourceKind> kind = kindOf(path);
  // Checked before the file is opened, so an unread extension is refused whether or not the file
  // exists.
  if (!kind) {
    Loaded out;
    out.error = QStringLiteral("%1: not a source docmaker reads (use .md or .html)").arg(path);
    return out;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Loaded out;
    out.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return out;
  }
  Loaded out = fromText(QString::fromUtf8(file.readAll()), *kind);
  // fromText knows no file name, so the path is put in front here.
  if (!out.error.isEmpty()) out.error = path + QStringLiteral(": ") + out.error;
  return out;
}

QString writePdf(const QTextDocument& source, const QString& title, const QString& pdfPath, int* pageCount) {
  // Written aside and renamed at the end: a failed run must not leave a
  // half-written PDF that the build then takes as up to date.
  QSaveFile file(pdfPath);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("cannot write %1: %2").arg(pdfPath, file.errorString());
  {
    // This inner scope ends the painter and then the writer before commit, while the file they
    // write to is still open. A return from inside it skips commit, and QSaveFile then discards
    // what was written.
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("docmaker"));
    // Set before the painter begins, because the first page takes its layout at that moment.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(22, 20, 22, 16), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) return QStringLiteral("cannot start a PDF in %1").arg(pdfPath);

    // Lay out a copy on the writer itself, so that points and pixels mean
    // what they mean on paper, and the caller's document never refers to a
    // writer that is gone. The footer's band is kept free of text.
    const std::unique_ptr<QTextDocument> copy(source.clone());
    QTextDocument& doc = *copy;
    doc.documentLayout()->setPaintDevice(&writer);
    const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    // The resolution is in dots per inch, so the footer takes 0.35 inch: 420 units at 1200 dpi.
    const qreal footerHeight = writer.resolution() * 0.35;
    const QSizeF pageSize(area.width(), area.height() - footerHeight);
    doc.setPageSize(pageSize);
    keepHeadingsWithText(doc);

    QFont footerFont = doc.defaultFont();
    footerFont.setPointSizeF(8.5);
    // Counted after the headings have moved, since a forced break can add a page.
    const int pages = doc.pageCount();
    if (pageCount) *pageCount = pages;
    for (int page = 0; page < pages; ++page) {
      if (page > 0) writer.newPage();
      // The layout is one tall strip. With pages 1000 high, page index 2 is the band from 2000 to
      // 3000, and the shift by -2000 brings it to the top of the sheet. The restore undoes the
      // shift, so the footer is placed in page coordinates.
      const QRectF band(0, page * pageSize.height(), pageSize.width(), pageSize.height());
      painter.save();
      painter.translate(0, -band.top());
      doc.drawContents(&painter, band);
      painter.restore();
      painter.setFont(footerFont);
      painter.setPen(ruleColour);
      const QRectF footer(0, pageSize.height(), pageSize.width(), footerHeight);
      painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, title);
      painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                       QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    }
    // Ended by hand because the result tells whether the PDF was finished; the destructor could
    // not report it.
    if (!painter.end()) return QStringLiteral("cannot finish the PDF %1").arg(pdfPath);
  }
  if (!file.commit()) return QStringLiteral("cannot write %1: %2").arg(pdfPath, file.errorString());
  return {};
}

}  // namespace docmaker
