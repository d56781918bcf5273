// Checks the encryption unit KeyUnit and the limited unit GuardUnit (with its interface
// GuardUnitApi) generated from the Java module templates, then runs the samples named on the
// command line.
public class ModulesCheck {
  static int failures;

  static void check(boolean ok, String what) {
    if (!ok) {
      System.out.println("FAILED " + what);
      ++failures;
    }
  }

  public static void main(String[] args) throws Exception {
    GuardUnitApi guard = GuardUnit.api();
    check(KeyUnit.open() == 0, "KeyUnit.open()");
    check(guard.open() == 0, "GuardUnit open()");
    for (int[] p : CheckData.PAIRS) {
      int x = p[0], y = p[1];
      String args2 = "(" + x + ", " + y + ")";
      check(KeyUnit.add(x, y) == ((x + y) & 0xFF), "KeyUnit.add" + args2);
      check(KeyUnit.add(x, y, "") == ((x + y) & 0xFF), "KeyUnit.add with path" + args2);
      check(KeyUnit.subtract(x, y) == ((x - y) & 0xFF), "KeyUnit.subtract" + args2);
      check(KeyUnit.and(x, y) == (x & y), "KeyUnit.and" + args2);
      check(KeyUnit.or(x, y) == (x | y), "KeyUnit.or" + args2);
      check(guard.add(x, y) == ((x + y) & 0xFF), "GuardUnit add" + args2);
    }
    for (int[] values : CheckData.VALUES) {
      String what = java.util.Arrays.toString(values);
      int[] v = values.clone();
      check(KeyUnit.scramble(v) == 0, "KeyUnit.scramble " + what);
      KeyUnit.unscramble(v);
      check(java.util.Arrays.equals(v, values), "KeyUnit round trip " + what);
      check(KeyUnit.check(values) == 1, "KeyUnit.check " + what);
      check(guard.check(values) == 1, "GuardUnit check " + what);
    }
    check(KeyUnit.present() == 1, "KeyUnit.present()");
    check(KeyUnit.fileIntact() == 1, "KeyUnit.fileIntact()");
    check(guard.present() == 1, "GuardUnit present()");
    check(guard.fileIntact() == 1, "GuardUnit fileIntact()");
    System.out.println(failures + " failed");
    CheckData.runSamples(args);
    System.exit(failures == 0 ? 0 : 1);
  }
}
