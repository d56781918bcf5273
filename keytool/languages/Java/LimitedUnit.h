// @BmClassApi: what the limited edition encryption unit @BmClass offers (@BmClass.api()).
public interface @BmClassApi {
  // Loads the decode key from the first user key; call it first. 0 or a negative code.
  int open();

  // (x + y) & 0xFF, or a negative code of the key.
  int add(int x, int y);

  // 1 when the right user key is attached, 0 when not, or a negative code of the key.
  int check(int[] v);

  // 1 when the key runs the fixed set, 0 when not, or a negative code of the key.
  int present();

  // 1 when the compiled file is unchanged, 0 when it changed, -201 when it cannot be read.
  int fileIntact();
}
