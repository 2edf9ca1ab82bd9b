/* The least a terminal program can do, the reference for start and memory:
 * one byte to the terminal, then wait for a line (the terminal is left in
 * its usual line mode). */
#include <unistd.h>

int main(void) {
  char key;
  if (write(1, "x", 1) != 1) return 1;
  return read(0, &key, 1) == 1 ? 0 : 1;
}
