package com.quillmoss.ccgamelibs;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * What the test Java side was asked, in order, and what it answers. A call is kept as one line,
 * method(arg, ...), strings quoted and every UTF-16 unit outside printable ASCII written as
 * \\uXXXX, so the record shows exactly the units Java received and reads the same through any
 * string conversion.
 */
public final class CallRecord {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();

    private CallRecord() {}

    /** The calls since the last take, one per line, and forgets them. */
    public static synchronized String take() {
        String lines = String.join("\n", calls);
        calls.clear();
        return lines;
    }

    /** What a method with a result returns from now on ("true"/"false" for booleans; null is Java's null). */
    public static synchronized void answer(String method, String value) { answers.put(method, value); }

    /** The method throws after recording its call, until reset. */
    public static synchronized void throwFrom(String method) { throwing.add(method); }

    public static synchronized void reset() {
        calls.clear();
        answers.clear();
        throwing.clear();
    }

    static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            Object arg = args[i];
            if (arg instanceof String) line.append('"').append(escape((String) arg)).append('"');
            else line.append(arg);
        }
        calls.add(line.append(')').toString());
        if (throwing.contains(method)) throw new IllegalStateException(method + " fails as asked");
    }

    static synchronized String text(String method, String fallback) {
        record(method);
        return answers.containsKey(method) ? answers.get(method) : fallback;
    }

    static synchronized boolean flag(String method, Object... args) {
        record(method, args);
        return Boolean.parseBoolean(answers.get(method));
    }

    static String escape(String s) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < s.length(); ++i) {
            char c = s.charAt(i);
            if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') out.append(c);
            else out.append(String.format("\\u%04x", (int) c));
        }
        return out.toString();
    }
}
