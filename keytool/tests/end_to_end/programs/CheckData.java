// What the Java check programs share.
public class CheckData {
  // Operand pairs of the operations, wrap-around in both directions included.
  static final int[][] PAIRS = {{0, 0}, {1, 255}, {255, 1}, {200, 100}, {17, 42}, {128, 128}, {255, 255}, {0, 1},
                                {99, 200}, {170, 85}};
  // Register values of the four-register sets.
  static final int[][] VALUES = {{0, 0, 0, 0}, {1, 2, 3, 4}, {255, 128, 64, 1}, {200, 17, 99, 3}};

  // Runs the main method of each class named; a sample that fails ends the program with 1.
  static void runSamples(String[] classes) throws Exception {
    for (String name : classes) {
      System.out.println("sample " + name + ":");
      Class.forName(name).getMethod("main", String[].class).invoke(null, (Object) new String[0]);
    }
  }
}
