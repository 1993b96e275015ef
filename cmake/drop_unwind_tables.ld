/* Added to the default link of the installer image (veld_lean_image): drops the unwind
   tables that the C runtime's and the compiler library's objects bring. Nothing in the
   image unwinds: it has no exceptions and links no unwinder, so the start-up code
   never registers the tables. The start-up objects' own tables stay, so that the
   section they point at is still well formed, ending with its zero terminator. */
SECTIONS
{
  /DISCARD/ : { EXCLUDE_FILE(*crtbegin.o *crtend.o) *(.eh_frame) }
}
INSERT BEFORE .text;
