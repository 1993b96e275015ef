// The functions unzipExecute dispatches to, on an opened archive. Each returns 0 or
// a code, recording its failure in the call; results go into call->command.
//
//   countAll          1: returnCount = number of members
//   countMatching     3: returnCount = members matching lpszFilespec (null: 11, empty: 47)
//   infoByIndex       7: fills zInfo for member `index` (25 out of range; 47 without
//                    exactly one of zInfo and pZipInfoEx)
//   extract           8: by list (lpszFilespec) or by number (index)
//
// With wUnzipSubOptions bit 4 only members with plain 8.3 names are counted, and an
// index naming another member gives 47 "Index references Long File Name.". With
// noDirectoryItemsFlag an item list selects no directory member.
#pragma once

namespace unzip {

struct Call;

int countAll(Call* call);
int countMatching(Call* call);
int infoByIndex(Call* call);
int extract(Call* call);

}  // namespace unzip
