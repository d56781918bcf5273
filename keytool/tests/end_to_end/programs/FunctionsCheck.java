// Checks the classes generated from every Java function template against what their notes
// promise, then runs the samples named on the command line.
import com.tarnwick.jbelmarex;

public class FunctionsCheck {
  static int failures;

  static void check(boolean ok, String what) {
    if (!ok) {
      System.out.println("FAILED " + what);
      ++failures;
    }
  }

  interface Operation {
    int plain(int x, int y);
  }

  public static void main(String[] args) throws Exception {
    String path = jbelmarex.FindPort(0);
    check(KeyOpen.open(path) == 0, "KeyOpen.open(path)");
    check(KeyOpen.open() == 0, "KeyOpen.open()");
    for (int[] p : CheckData.PAIRS) {
      int x = p[0], y = p[1];
      String args2 = "(" + x + ", " + y + ")";
      check(KeyAnd.and(x, y) == (x & y), "KeyAnd.and" + args2 + " = " + KeyAnd.and(x, y));
      check(KeyAnd.and(x, y, path) == (x & y), "KeyAnd.and with path" + args2);
      check(KeyAdd.add(x, y) == ((x + y) & 0xFF), "KeyAdd.add" + args2 + " = " + KeyAdd.add(x, y));
      check(KeyAdd.add(x, y, path) == ((x + y) & 0xFF), "KeyAdd.add with path" + args2);
      check(KeySub.subtract(x, y) == ((x - y) & 0xFF), "KeySub.subtract" + args2 + " = " + KeySub.subtract(x, y));
      check(KeySub.subtract(x, y, path) == ((x - y) & 0xFF), "KeySub.subtract with path" + args2);
      check(KeyOr.or(x, y) == (x | y), "KeyOr.or" + args2 + " = " + KeyOr.or(x, y));
      check(KeyOr.or(x, y, path) == (x | y), "KeyOr.or with path" + args2);
    }
    for (int[] values : CheckData.VALUES) {
      String what = java.util.Arrays.toString(values);
      int[] v = values.clone();
      check(KeyScramble.scramble(v) == 0, "KeyScramble.scramble " + what);
      KeyScramble.unscramble(v);
      check(java.util.Arrays.equals(v, values), "KeyScramble round trip " + what + " gives " + java.util.Arrays.toString(v));
      v = values.clone();
      check(KeyScramble.scramble(v, path) == 0, "KeyScramble.scramble with path " + what);
      KeyScramble.unscramble(v);
      check(java.util.Arrays.equals(v, values), "KeyScramble round trip with path " + what);

      int[] key = values.clone(), soft = values.clone();
      check(KeyCheck.checkInKey(key, path) == 0, "KeyCheck.checkInKey " + what);
      KeyCheck.checkInSoftware(soft);
      check(java.util.Arrays.equals(key, soft), "KeyCheck " + what + ": key " + java.util.Arrays.toString(key)
          + ", software " + java.util.Arrays.toString(soft));
      check(KeyCheck.check(values) == 1, "KeyCheck.check " + what);
      check(KeyCheck.check(values, path) == 1, "KeyCheck.check with path " + what);
    }
    check(KeyPresent.present() == 1, "KeyPresent.present()");
    check(KeyPresent.present(path) == 1, "KeyPresent.present(path)");
    check(KeyPresent.fileIntact() == 1, "KeyPresent.fileIntact()");
    System.out.println(failures + " failed");
    CheckData.runSamples(args);
    System.exit(failures == 0 ? 0 : 1);
  }
}
