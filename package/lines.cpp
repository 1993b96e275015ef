// instinfo.txt and the three kinds of filelist.txt line.
#include "package/package_format.h"

namespace package {
namespace {

// Every field written this way ends with its own comma, so a line built only from these calls ends
// in ",\r\n" and the reader sees one more, empty field after the last comma.
void field(TextBuffer& out, Slice s) {
  out.append(s.data, s.size);
  out.appendChar(',');
}
void field(TextBuffer& out, uint32_t n) {
  out.appendUnsigned(n);
  out.appendChar(',');
}

// Reads `count` fields; false when the line has fewer.
bool split(Slice line, Slice* fields, int count) {
  // Stops at the first field that is missing. Fields after the first `count` are never looked at,
  // so the empty field after a trailing comma does no harm.
  FieldSplitter splitter(line.data, line.size);
  for (int i = 0; i < count; ++i)
    if (!splitter.next(&fields[i])) return false;
  return true;
}

// Low half first, the order appendTime writes them in.
platform::FileTime timeOf(const Slice& low, const Slice& high) {
  return platform::FileTime{low.hexToUnsigned(), high.hexToUnsigned()};
}

}  // namespace

// The texts go in as they are, with no quoting. A comma inside one would shift every later field
// when the line is read back.
void writeHeader(TextBuffer& out, const char* product, const char* version, const char* company,
                 const char* installDirectory, uint32_t filelistSize, platform::FileTime filelistTime,
                 uint32_t excludedLanguages) {
  out.append(kHeaderTag);
  const char* const texts[] = {product, version, company, installDirectory};
  for (const char* text : texts) {
    out.appendChar(',');
    out.append(text);
  }
  out.appendChar(',');
  out.appendUnsigned(filelistSize);
  out.appendChar(',');
  out.appendTime(filelistTime);
  out.appendChar(',');
  out.appendUnsigned(excludedLanguages);
  out.append(",00000000,\r\n");
}

// Collects at most 9 fields, so the fixed "00000000" field and anything after it are ignored.
// Example: "VELDSETUP,App,1.0" gives got = 3. The loop passes i = 1 and 2, then at i = 3 returns
// 4, the company field.
int readHeader(const char* text, size_t length, Header* out) {
  Slice line;
  LineReader lines(text, length);
  if (!lines.next(&line)) return 1;
  FieldSplitter splitter(line.data, line.size);
  Slice fields[9];
  int got = 0;
  while (got < 9 && splitter.next(&fields[got])) ++got;
  if (got < 1 || !fields[0].equals(kHeaderTag)) return 1;
  for (int i = 1; i < 6; ++i)
    if (got <= i) return i + 1;
  *out = Header();
  out->product = fields[1];
  out->version = fields[2];
  out->company = fields[3];
  out->installDirectory = fields[4];
  out->filelistSize = fields[5].toUnsigned();
  // Both halves are needed. With exactly 7 fields the time stays {0, 0}.
  if (got >= 8) out->filelistTime = timeOf(fields[6], fields[7]);
  if (got >= 9) out->excludedLanguages = fields[8].toUnsigned();
  return 0;
}

LineKind lineKind(Slice line) {
  // The size is checked first because an empty line has no first byte.
  if (line.size && line.data[0] == '#') return kFeatureLine;
  if (line.size && line.data[0] == '$') return kFileSetLine;
  return kFileLine;
}

void writeFeatureLine(TextBuffer& out, const FeatureLine& line) {
  out.appendChar('#');
  field(out, line.number);
  field(out, line.name);
  field(out, line.flags);
  // The last field gets no comma of its own, so a Feature line, unlike a file line, ends without
  // one.
  out.appendSigned(line.parent);
  out.appendChar(',');
  out.appendUnsigned(line.restartBits);
  out.append("\r\n");
}

void writeFileLine(TextBuffer& out, const FileLine& l) {
  field(out, l.feature);
  field(out, l.archive);
  field(out, l.index);
  field(out, l.destination);
  field(out, l.name);
  field(out, l.size);
  // appendTime writes two fields but no comma after them, so one is added here.
  out.appendTime(l.time);
  out.appendChar(',');
  field(out, l.condition);
  field(out, l.deleteResources);
  field(out, l.shortcutTitle);
  field(out, l.shortcutDir1);
  field(out, l.shortcutDir2);
  field(out, l.shortcutMenu);
  field(out, l.shortcutDesktop);
  field(out, l.osMask);
  field(out, l.launch);
  field(out, l.argument);
  field(out, l.launchAtUninstall);
  field(out, l.argumentAtUninstall);
  out.append("\r\n");
}

void writeFileSetLine(TextBuffer& out, const FileSetLine& line) {
  out.appendChar('$');
  field(out, line.feature);
  field(out, line.archive);
  field(out, line.size);
  out.appendTime(line.time);
  out.append("\r\n");
}

// `f` holds the five fields of the Feature line.
bool readFeatureLine(Slice line, FeatureLine* out) {
  Slice f[5];
  if (lineKind(line) != kFeatureLine || !split(line, f, 5)) return false;
  // lineKind saw '#' as the first byte, so f[0] has at least one byte. Skipping it leaves the
  // digits of the number.
  out->number = Slice{f[0].data + 1, f[0].size - 1}.toUnsigned();
  out->name = f[1];
  out->flags = f[2];
  out->parent = f[3].toSigned();
  out->restartBits = f[4].toUnsigned();
  return true;
}

bool readFileLine(Slice line, FileLine* out) {
  Slice f[20];
  // kFileLine is the kind for any line that does not start with '#' or '$', an empty one included.
  // An empty line has only one field, so it fails here.
  if (lineKind(line) != kFileLine || !split(line, f, 20)) return false;
  out->feature = f[0].toUnsigned();
  out->archive = f[1].toUnsigned();
  out->index = f[2].toUnsigned();
  out->destination = f[3];
  out->name = f[4];
  out->size = f[5].toUnsigned();
  out->time = timeOf(f[6], f[7]);
  out->condition = f[8];
  out->deleteResources = f[9].toUnsigned();
  out->shortcutTitle = f[10];
  out->shortcutDir1 = f[11];
  out->shortcutDir2 = f[12];
  out->shortcutMenu = f[13].toUnsigned();
  out->shortcutDesktop = f[14].toUnsigned();
  out->osMask = f[15].toUnsigned();
  out->launch = f[16].toUnsigned();
  out->argument = f[17];
  out->launchAtUninstall = f[18].toUnsigned();
  out->argumentAtUninstall = f[19];
  return true;
}

bool readFileSetLine(Slice line, FileSetLine* out) {
  Slice f[5];
  if (lineKind(line) != kFileSetLine || !split(line, f, 5)) return false;
  // As for a Feature line: the '$' that lineKind matched is skipped.
  out->feature = Slice{f[0].data + 1, f[0].size - 1}.toUnsigned();
  out->archive = f[1].toUnsigned();
  out->size = f[2].toUnsigned();
  out->time = timeOf(f[3], f[4]);
  return true;
}

}  // namespace package
