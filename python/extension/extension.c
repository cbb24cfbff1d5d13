/* kelvorn._extension: kelvorn_ext's functions as a CPython extension
 * module, the library linked in. Each function takes the arguments the
 * package's ctypes bindings take (python/src/kelvorn/_library.py), in the
 * same order, so that the package above switches between the two in one
 * place; a call costs a fraction of ctypes' conversions.
 *
 * Arguments:
 *   an int          a Python int within int32_t;
 *   a text          bytes, or a str of ASCII characters alone, read where it
 *                   lies (a compact ASCII str's characters are its bytes);
 *                   the length given must lie within it;
 *   a mode          bytes, an ASCII str or None, read to its NUL;
 *   an out buffer   a writable buffer (ctypes.create_string_buffer) of at
 *                   least the size given;
 *   int32_t values  None or a buffer of as many (a ctypes.c_int32, an array
 *                   of them, array.array("i"));
 *   an address      an int (a numpy array's memory), bytes, or a buffer.
 * Every function returns kelvorn_ext's int32_t result as an int.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kelvorn_ext.h"

/* Batches at least this long run without the GIL, as ctypes runs every
 * call: other threads go on meanwhile. Shorter ones are over sooner than
 * the GIL changes hands. */
#define ALONE_FROM 256

static int int32_of(PyObject *object, int32_t *value)
{
    if (!PyLong_Check(object)) {
        PyErr_Format(PyExc_TypeError, "expected an int, not %.100s", Py_TYPE(object)->tp_name);
        return -1;
    }
    long long wide = PyLong_AsLongLong(object);
    if (wide == -1 && PyErr_Occurred()) {
        return -1;
    }
    if (wide < INT32_MIN || wide > INT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, "an int beyond int32_t");
        return -1;
    }
    *value = (int32_t)wide;
    return 0;
}

/* A text's bytes and how many there are, or -1 with an exception set. */
static int text_of(PyObject *object, const char **data, Py_ssize_t *size)
{
    if (PyBytes_Check(object)) {
        *data = PyBytes_AS_STRING(object);
        *size = PyBytes_GET_SIZE(object);
        return 0;
    }
    if (PyUnicode_Check(object)) {
#if PY_VERSION_HEX < 0x030C0000
        /* A str made by the old API may not yet hold its characters. */
        if (PyUnicode_READY(object) < 0) {
            return -1;
        }
#endif
        if (!PyUnicode_IS_ASCII(object)) {
            PyErr_SetString(PyExc_TypeError, "a text as str must be of ASCII characters alone");
            return -1;
        }
        *data = (const char *)PyUnicode_DATA(object);
        *size = PyUnicode_GET_LENGTH(object);
        return 0;
    }
    PyErr_Format(PyExc_TypeError, "expected bytes or str, not %.100s", Py_TYPE(object)->tp_name);
    return -1;
}

/* A text and its length, which must lie within it (a negative one is the
 * library's to refuse, and reads nothing). */
static int text_and_length(PyObject *text, PyObject *length_object, const char **data, int32_t *length)
{
    Py_ssize_t size;
    if (text_of(text, data, &size) < 0 || int32_of(length_object, length) < 0) {
        return -1;
    }
    if (*length > size) {
        PyErr_SetString(PyExc_ValueError, "a length beyond the text");
        return -1;
    }
    return 0;
}

/* A mode, NUL-terminated as bytes and str both are; NULL for None. */
static int mode_of(PyObject *object, const char **mode)
{
    Py_ssize_t size;
    if (object == Py_None) {
        *mode = NULL;
        return 0;
    }
    return text_of(object, mode, &size);
}

/* A buffer of at least `bytes` bytes, writable or not; None gives NULL
 * where `none` allows it. Released with release(). */
static int buffer_of(PyObject *object, Py_buffer *view, Py_ssize_t bytes, int writable, int none, void **pointer)
{
    view->obj = NULL;
    if (object == Py_None && none) {
        *pointer = NULL;
        return 0;
    }
    if (PyObject_GetBuffer(object, view, writable ? PyBUF_WRITABLE : PyBUF_SIMPLE) < 0) {
        return -1;
    }
    if (bytes > view->len) {
        PyBuffer_Release(view);
        PyErr_SetString(PyExc_ValueError, "a buffer smaller than the size given");
        return -1;
    }
    *pointer = view->buf;
    return 0;
}

static void release(Py_buffer *view)
{
    if (view->obj != NULL) {
        PyBuffer_Release(view);
    }
}

/* An address: an int (memory the caller keeps, as for ctypes' c_void_p), or
 * bytes or a buffer of at least `bytes` bytes. */
static int address_of(PyObject *object, Py_buffer *view, Py_ssize_t bytes, int writable, void **pointer)
{
    view->obj = NULL;
    if (PyLong_Check(object)) {
        *pointer = PyLong_AsVoidPtr(object);
        return *pointer == NULL && PyErr_Occurred() ? -1 : 0;
    }
    if (!writable && PyBytes_Check(object)) {
        if (bytes > PyBytes_GET_SIZE(object)) {
            PyErr_SetString(PyExc_ValueError, "bytes fewer than the size given");
            return -1;
        }
        *pointer = PyBytes_AS_STRING(object);
        return 0;
    }
    return buffer_of(object, view, bytes, writable, 0, pointer);
}

static int count_is(Py_ssize_t given, Py_ssize_t expected, const char *name)
{
    if (given != expected) {
        PyErr_Format(PyExc_TypeError, "%s takes %zd arguments (%zd given)", name, expected, given);
        return -1;
    }
    return 0;
}

static PyObject *result(int32_t value) { return PyLong_FromLong(value); }

typedef int32_t (*strict_call)(int32_t, const char *, int32_t);
typedef int32_t (*judge_call)(int32_t, const char *, int32_t, const char *, int32_t, int32_t *);
typedef int32_t (*write_call)(int32_t, const char *, int32_t, char *, int32_t);
typedef int32_t (*named_call)(int32_t, char *, int32_t);
typedef int32_t (*scheme_call)(int32_t);
typedef int32_t (*many_call)(int32_t, const char *, const int32_t *, int32_t, const char *, int32_t, int32_t *);
typedef int32_t (*spans_call)(int32_t, const char *, int32_t, int32_t, const char *, int32_t, int8_t *);

/* The two common calls: check and verify, strict and without a mode, of
 * scheme, text, length. */
static inline PyObject *strict(strict_call call, PyObject *const *args, Py_ssize_t nargs, const char *name)
{
    int32_t scheme, length;
    const char *data;
    if (count_is(nargs, 3, name) < 0 || int32_of(args[0], &scheme) < 0 ||
        text_and_length(args[1], args[2], &data, &length) < 0) {
        return NULL;
    }
    return result(call(scheme, data, length));
}

static PyObject *check_strict(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return strict(kelvorn_check_strict, args, nargs, "check_strict");
}

static PyObject *verify_strict(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return strict(kelvorn_verify_strict, args, nargs, "verify_strict");
}

/* check and verify: scheme, text, length, mode, reading, position. */
static PyObject *judge(judge_call call, PyObject *const *args, Py_ssize_t nargs, const char *name)
{
    int32_t scheme, length, reading;
    const char *data, *mode;
    void *position;
    Py_buffer view;
    if (count_is(nargs, 6, name) < 0 || int32_of(args[0], &scheme) < 0 ||
        text_and_length(args[1], args[2], &data, &length) < 0 || mode_of(args[3], &mode) < 0 ||
        int32_of(args[4], &reading) < 0 || buffer_of(args[5], &view, 4, 1, 1, &position) < 0) {
        return NULL;
    }
    int32_t value = call(scheme, data, length, mode, reading, (int32_t *)position);
    release(&view);
    return result(value);
}

static PyObject *check(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return judge(kelvorn_check, args, nargs, "check");
}

static PyObject *verify(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return judge(kelvorn_verify, args, nargs, "verify");
}

/* scheme, text, length, mode, reading, out, out_size, position */
static PyObject *complete(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    int32_t scheme, length, reading, size;
    const char *data, *mode;
    void *out, *position;
    Py_buffer out_view, position_view;
    (void)self;
    if (count_is(nargs, 8, "complete") < 0 || int32_of(args[0], &scheme) < 0 ||
        text_and_length(args[1], args[2], &data, &length) < 0 || mode_of(args[3], &mode) < 0 ||
        int32_of(args[4], &reading) < 0 || int32_of(args[6], &size) < 0 ||
        buffer_of(args[5], &out_view, size, 1, 0, &out) < 0) {
        return NULL;
    }
    if (buffer_of(args[7], &position_view, 4, 1, 1, &position) < 0) {
        release(&out_view);
        return NULL;
    }
    int32_t value = kelvorn_complete(scheme, data, length, mode, reading, out, size, position);
    release(&position_view);
    release(&out_view);
    return result(value);
}

/* scheme, text, length, mode, reading, is_code, out, out_size */
static PyObject *explain(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    int32_t scheme, length, reading, is_code, size;
    const char *data, *mode;
    void *out;
    Py_buffer view;
    (void)self;
    if (count_is(nargs, 8, "explain") < 0 || int32_of(args[0], &scheme) < 0 ||
        text_and_length(args[1], args[2], &data, &length) < 0 || mode_of(args[3], &mode) < 0 ||
        int32_of(args[4], &reading) < 0 || int32_of(args[5], &is_code) < 0 || int32_of(args[7], &size) < 0 ||
        buffer_of(args[6], &view, size, 1, 0, &out) < 0) {
        return NULL;
    }
    int32_t value = kelvorn_explain(scheme, data, length, mode, reading, is_code, out, size);
    release(&view);
    return result(value);
}

/* compact and format: scheme, text, length, out, out_size. */
static PyObject *write_text(write_call call, PyObject *const *args, Py_ssize_t nargs, const char *name)
{
    int32_t scheme, length, size;
    const char *data;
    void *out;
    Py_buffer view;
    if (count_is(nargs, 5, name) < 0 || int32_of(args[0], &scheme) < 0 ||
        text_and_length(args[1], args[2], &data, &length) < 0 || int32_of(args[4], &size) < 0 ||
        buffer_of(args[3], &view, size, 1, 0, &out) < 0) {
        return NULL;
    }
    int32_t value = call(scheme, data, length, out, size);
    release(&view);
    return result(value);
}

static PyObject *compact(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return write_text(kelvorn_compact, args, nargs, "compact");
}

static PyObject *format(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return write_text(kelvorn_format, args, nargs, "format");
}

/* The names and texts the library lists: a number, out, out_size. */
static PyObject *named(named_call call, PyObject *const *args, Py_ssize_t nargs, const char *name)
{
    int32_t number, size;
    void *out;
    Py_buffer view;
    if (count_is(nargs, 3, name) < 0 || int32_of(args[0], &number) < 0 || int32_of(args[2], &size) < 0 ||
        buffer_of(args[1], &view, size, 1, 0, &out) < 0) {
        return NULL;
    }
    int32_t value = call(number, out, size);
    release(&view);
    return result(value);
}

#define NAMED(NAME)                                                                                                    \
    static PyObject *NAME(PyObject *self, PyObject *const *args, Py_ssize_t nargs)                                     \
    {                                                                                                                  \
        (void)self;                                                                                                    \
        return named(kelvorn_##NAME, args, nargs, #NAME);                                                              \
    }
NAMED(reason)
NAMED(reason_name)
NAMED(kind_name)
NAMED(scheme_tag)
NAMED(scheme_description)
NAMED(error_class_name)

/* out, out_size */
static PyObject *version(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    int32_t size;
    void *out;
    Py_buffer view;
    (void)self;
    if (count_is(nargs, 2, "version") < 0 || int32_of(args[1], &size) < 0 ||
        buffer_of(args[0], &view, size, 1, 0, &out) < 0) {
        return NULL;
    }
    int32_t value = kelvorn_version(out, size);
    release(&view);
    return result(value);
}

/* name, length */
static PyObject *find(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    int32_t length;
    const char *name;
    (void)self;
    if (count_is(nargs, 2, "find") < 0 || text_and_length(args[0], args[1], &name, &length) < 0) {
        return NULL;
    }
    return result(kelvorn_find(name, length));
}

static PyObject *scheme_count(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    (void)args;
    if (count_is(nargs, 0, "scheme_count") < 0) {
        return NULL;
    }
    return result(kelvorn_scheme_count());
}

/* A scheme's number alone. */
static PyObject *of_scheme(scheme_call call, PyObject *const *args, Py_ssize_t nargs, const char *name)
{
    int32_t scheme;
    if (count_is(nargs, 1, name) < 0 || int32_of(args[0], &scheme) < 0) {
        return NULL;
    }
    return result(call(scheme));
}

static PyObject *scheme_kind(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return of_scheme(kelvorn_scheme_kind, args, nargs, "scheme_kind");
}

static PyObject *scheme_identifier(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return of_scheme(kelvorn_scheme_identifier, args, nargs, "scheme_identifier");
}

/* check_many and verify_many: scheme, texts, lengths, count, mode, reading,
 * results; the texts hold as many bytes as the lengths add up to. */
static PyObject *many(many_call call, PyObject *const *args, Py_ssize_t nargs, const char *name)
{
    int32_t scheme, count, reading;
    const char *texts, *mode;
    Py_ssize_t size;
    void *lengths, *results;
    Py_buffer lengths_view, results_view;
    if (count_is(nargs, 7, name) < 0 || int32_of(args[0], &scheme) < 0 || text_of(args[1], &texts, &size) < 0 ||
        int32_of(args[3], &count) < 0 || mode_of(args[4], &mode) < 0 || int32_of(args[5], &reading) < 0) {
        return NULL;
    }
    Py_ssize_t items = count > 0 ? count : 0;
    if (buffer_of(args[2], &lengths_view, 4 * items, 0, 0, &lengths) < 0) {
        return NULL;
    }
    if (buffer_of(args[6], &results_view, 4 * items, 1, 0, &results) < 0) {
        release(&lengths_view);
        return NULL;
    }
    Py_ssize_t total = 0;
    for (Py_ssize_t i = 0; i < items; ++i) {
        int32_t length = ((const int32_t *)lengths)[i];
        total += length > 0 ? length : 0;
    }
    PyObject *answer = NULL;
    if (total > size) {
        PyErr_SetString(PyExc_ValueError, "lengths beyond the texts");
    } else {
        PyThreadState *state = items >= ALONE_FROM ? PyEval_SaveThread() : NULL;
        int32_t value = call(scheme, texts, (const int32_t *)lengths, count, mode, reading, (int32_t *)results);
        if (state != NULL) {
            PyEval_RestoreThread(state);
        }
        answer = result(value);
    }
    release(&results_view);
    release(&lengths_view);
    return answer;
}

static PyObject *check_many(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return many(kelvorn_check_many, args, nargs, "check_many");
}

static PyObject *verify_many(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return many(kelvorn_verify_many, args, nargs, "verify_many");
}

/* check_fixed and verify_fixed: scheme, texts, width, count, mode, reading,
 * results (`fixed`); check_joined and verify_joined: scheme, texts, size,
 * count, mode, reading, results. The texts an address or an ASCII str, the
 * results an address; a byte a result. */
static PyObject *spans(spans_call call, int fixed, PyObject *const *args, Py_ssize_t nargs, const char *name)
{
    int32_t scheme, span, count, reading;
    const char *mode;
    void *texts, *results;
    Py_buffer texts_view, results_view;
    if (count_is(nargs, 7, name) < 0 || int32_of(args[0], &scheme) < 0 || int32_of(args[2], &span) < 0 ||
        int32_of(args[3], &count) < 0 || mode_of(args[4], &mode) < 0 || int32_of(args[5], &reading) < 0) {
        return NULL;
    }
    Py_ssize_t items = count > 0 ? count : 0;
    Py_ssize_t bytes = span > 0 ? (fixed ? (Py_ssize_t)span * items : span) : 0;
    texts_view.obj = NULL;
    if (PyUnicode_Check(args[1])) {
        Py_ssize_t size;
        const char *data;
        if (text_of(args[1], &data, &size) < 0) {
            return NULL;
        }
        if (bytes > size) {
            PyErr_SetString(PyExc_ValueError, "a size beyond the text");
            return NULL;
        }
        texts = (void *)data;
    } else if (address_of(args[1], &texts_view, bytes, 0, &texts) < 0) {
        return NULL;
    }
    if (address_of(args[6], &results_view, items, 1, &results) < 0) {
        release(&texts_view);
        return NULL;
    }
    PyThreadState *state = items >= ALONE_FROM ? PyEval_SaveThread() : NULL;
    int32_t value = call(scheme, texts, span, count, mode, reading, results);
    if (state != NULL) {
        PyEval_RestoreThread(state);
    }
    release(&results_view);
    release(&texts_view);
    return result(value);
}

#define SPANS(NAME, FIXED)                                                                                             \
    static PyObject *NAME(PyObject *self, PyObject *const *args, Py_ssize_t nargs)                                     \
    {                                                                                                                  \
        (void)self;                                                                                                    \
        return spans(kelvorn_##NAME, FIXED, args, nargs, #NAME);                                                       \
    }
SPANS(check_fixed, 1)
SPANS(verify_fixed, 1)
SPANS(check_joined, 0)
SPANS(verify_joined, 0)

/* scheme, length, results, results_size */
static PyObject *profile(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    int32_t scheme, length, size;
    void *results;
    Py_buffer view;
    (void)self;
    if (count_is(nargs, 4, "profile") < 0 || int32_of(args[0], &scheme) < 0 || int32_of(args[1], &length) < 0 ||
        int32_of(args[3], &size) < 0 ||
        buffer_of(args[2], &view, 4 * (Py_ssize_t)(size > 0 ? size : 0), 1, 0, &results) < 0) {
        return NULL;
    }
    /* A profile counts over every case, for milliseconds: other threads go
     * on meanwhile. */
    PyThreadState *state = PyEval_SaveThread();
    int32_t value = kelvorn_profile(scheme, length, results, size);
    PyEval_RestoreThread(state);
    release(&view);
    return result(value);
}

/* The list forms' common run: check_list(scheme, items, mode, reading,
 * limit, texts) and verify_list(scheme, items, mode, reading, limit).
 * `items`, a list or tuple of str of ASCII characters alone, none with a
 * NUL, in no more than `limit` bytes joined, goes to the library in one call
 * (their bytes copied one after the other, NULs between, as "\0".join lays
 * them out), and the answers come back as a list: each item's check as its
 * text (`texts`, a tuple of each result's text), or whether it is valid.
 * None for a run with anything else in it, a refusal of an item by
 * check_list, or of the call by either: the package's own path then answers
 * it, item by item where it must. */
static PyObject *listed(int verifying, PyObject *const *args, Py_ssize_t nargs, const char *name)
{
    int32_t scheme, reading, limit;
    const char *mode;
    if (count_is(nargs, verifying ? 5 : 6, name) < 0 || int32_of(args[0], &scheme) < 0 || mode_of(args[2], &mode) < 0 ||
        int32_of(args[3], &reading) < 0 || int32_of(args[4], &limit) < 0) {
        return NULL;
    }
    PyObject *items = args[1];
    PyObject *texts = verifying ? NULL : args[5];
    if (!(PyList_CheckExact(items) || PyTuple_CheckExact(items)) || (texts != NULL && !PyTuple_CheckExact(texts))) {
        PyErr_SetString(PyExc_TypeError, "expected a list or tuple of items and a tuple of texts");
        return NULL;
    }
    PyObject **item_at = PySequence_Fast_ITEMS(items);
    Py_ssize_t count = PySequence_Fast_GET_SIZE(items), size = count > 0 ? count - 1 : 0;
    if (count > INT32_MAX) {
        Py_RETURN_NONE;
    }
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject *item = item_at[i];
        if (!PyUnicode_CheckExact(item) || !PyUnicode_IS_COMPACT_ASCII(item)) {
            Py_RETURN_NONE;
        }
        size += PyUnicode_GET_LENGTH(item);
        if (size > limit) {
            Py_RETURN_NONE;
        }
    }
    char *joined = PyMem_Malloc(size > 0 ? (size_t)size : 1);
    int8_t *results = PyMem_Malloc(count > 0 ? (size_t)count : 1);
    if (joined == NULL || results == NULL) {
        PyMem_Free(joined);
        PyMem_Free(results);
        return PyErr_NoMemory();
    }
    char *at = joined;
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject *item = item_at[i];
        Py_ssize_t length = PyUnicode_GET_LENGTH(item);
        if (i > 0) {
            *at++ = '\0';
        }
        memcpy(at, PyUnicode_DATA(item), (size_t)length);
        at += length;
    }
    int32_t status = (verifying ? kelvorn_verify_joined : kelvorn_check_joined)(scheme, joined, (int32_t)size,
                                                                                (int32_t)count, mode, reading, results);
    PyMem_Free(joined);
    PyObject *answers = status >= 0 ? PyList_New(count) : NULL;
    if (status < 0) {
        /* An item with a NUL of its own, or a refusal of the call. */
        PyMem_Free(results);
        Py_RETURN_NONE;
    }
    if (answers == NULL) {
        PyMem_Free(results);
        return NULL;
    }
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject *answer;
        if (verifying) {
            if (results[i] == KELVORN_BAD_MODE || results[i] == KELVORN_BAD_READING) {
                Py_DECREF(answers);
                PyMem_Free(results);
                Py_RETURN_NONE;
            }
            answer = results[i] == 1 ? Py_True : Py_False;
        } else {
            if (results[i] < 0 || results[i] >= PyTuple_GET_SIZE(texts)) {
                Py_DECREF(answers);
                PyMem_Free(results);
                Py_RETURN_NONE;
            }
            answer = PyTuple_GET_ITEM(texts, results[i]);
        }
        Py_INCREF(answer);
        PyList_SET_ITEM(answers, i, answer);
    }
    PyMem_Free(results);
    return answers;
}

static PyObject *check_list(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return listed(0, args, nargs, "check_list");
}

static PyObject *verify_list(PyObject *self, PyObject *const *args, Py_ssize_t nargs)
{
    (void)self;
    return listed(1, args, nargs, "verify_list");
}

/* check_digit and is_valid's common call in C, for the Python function
 * each stands for: (scheme, text) given by position, the scheme a name the
 * package has found before (a key of its `_names`), the text bytes or an
 * ASCII str no longer than `_LONGEST`, read strictly and without a mode, and
 * a check, or a verdict (valid, not valid, or a refusal about the data,
 * which is_valid answers as not valid), for an answer. Anything else (a
 * mode, a keyword, check_digit's refusals) goes to the Python function,
 * which answers it as it always has. The names and the texts of the checks are the
 * package's own objects, read at each call; `_LONGEST` too, as a test may
 * make it smaller. */
#if PY_VERSION_HEX < 0x03090000
#define PyObject_Vectorcall _PyObject_Vectorcall
#define Py_TPFLAGS_HAVE_VECTORCALL _Py_TPFLAGS_HAVE_VECTORCALL
#endif

enum { FAST_CHECK = 0, FAST_VERIFY = 1 };

typedef struct {
    PyObject ob_base; /* PyObject_HEAD */
    vectorcallfunc vectorcall;
    int kind;
    uint32_t refusals;  /* is_valid's: bit n - 1 for each result -n about the data */
    PyObject *globals;  /* the package's module dict */
    PyObject *names;    /* its _names: scheme numbers by name */
    PyObject *texts;    /* its _CHECK_TEXTS (check_digit's): by scheme number, each result's text */
    PyObject *fallback; /* the Python function */
    PyObject *longest;  /* "_LONGEST" */
    PyObject *dict;     /* __doc__, __wrapped__ and the rest, as functools.update_wrapper sets them */
} Fast;

static PyObject *fast_slow(Fast *self, PyObject *const *args, size_t nargsf, PyObject *kwnames)
{
    return PyObject_Vectorcall(self->fallback, args, nargsf, kwnames);
}

static PyObject *fast_call(PyObject *callable, PyObject *const *args, size_t nargsf, PyObject *kwnames)
{
    Fast *self = (Fast *)callable;
    const char *data;
    Py_ssize_t size;
    if (PyVectorcall_NARGS(nargsf) != 2 || kwnames != NULL) {
        return fast_slow(self, args, nargsf, kwnames);
    }
    /* The scheme first, as the Python function looks it up first. */
    PyObject *number = PyDict_GetItemWithError(self->names, args[0]);
    if (number == NULL) {
        return PyErr_Occurred() ? NULL : fast_slow(self, args, nargsf, kwnames);
    }
    PyObject *text = args[1];
    if (PyUnicode_CheckExact(text) && PyUnicode_IS_COMPACT_ASCII(text)) {
        data = (const char *)PyUnicode_DATA(text);
        size = PyUnicode_GET_LENGTH(text);
    } else if (PyBytes_CheckExact(text)) {
        data = PyBytes_AS_STRING(text);
        size = PyBytes_GET_SIZE(text);
    } else {
        return fast_slow(self, args, nargsf, kwnames);
    }
    PyObject *longest = PyDict_GetItemWithError(self->globals, self->longest);
    if (longest == NULL) {
        return PyErr_Occurred() ? NULL : fast_slow(self, args, nargsf, kwnames);
    }
    Py_ssize_t limit = PyLong_AsSsize_t(longest);
    long scheme = PyLong_AsLong(number);
    if ((limit == -1 || scheme == -1) && PyErr_Occurred()) {
        return NULL;
    }
    if (size > limit || size > INT32_MAX || scheme < 1 || scheme > INT32_MAX) {
        return fast_slow(self, args, nargsf, kwnames);
    }
    if (self->kind == FAST_VERIFY) {
        int32_t verdict = kelvorn_verify_strict((int32_t)scheme, data, (int32_t)size);
        if (verdict == 0 || verdict == 1) {
            return PyBool_FromLong(verdict);
        }
        if (verdict < 0 && verdict >= -32 && (self->refusals >> (-verdict - 1) & 1) != 0) {
            Py_RETURN_FALSE;
        }
        return fast_slow(self, args, nargsf, kwnames);
    }
    int32_t check = kelvorn_check_strict((int32_t)scheme, data, (int32_t)size);
    if (check >= 0 && PyTuple_Check(self->texts) && scheme < PyTuple_GET_SIZE(self->texts)) {
        PyObject *texts = PyTuple_GET_ITEM(self->texts, scheme);
        if (PyTuple_Check(texts) && check < PyTuple_GET_SIZE(texts)) {
            PyObject *answer = PyTuple_GET_ITEM(texts, check);
            Py_INCREF(answer);
            return answer;
        }
    }
    return fast_slow(self, args, nargsf, kwnames);
}

static int fast_traverse(PyObject *object, visitproc visit, void *arg)
{
    Fast *self = (Fast *)object;
    Py_VISIT(self->globals);
    Py_VISIT(self->names);
    Py_VISIT(self->texts);
    Py_VISIT(self->fallback);
    Py_VISIT(self->dict);
    return 0;
}

static int fast_clear(PyObject *object)
{
    Fast *self = (Fast *)object;
    Py_CLEAR(self->globals);
    Py_CLEAR(self->names);
    Py_CLEAR(self->texts);
    Py_CLEAR(self->fallback);
    Py_CLEAR(self->dict);
    return 0;
}

static void fast_dealloc(PyObject *object)
{
    PyObject_GC_UnTrack(object);
    fast_clear(object);
    Py_CLEAR(((Fast *)object)->longest);
    Py_TYPE(object)->tp_free(object);
}

/* Shown as the function it stands for: <function kelvorn.check_digit,
 * compiled>. */
static PyObject *fast_repr(PyObject *object)
{
    PyObject *module = PyObject_GetAttrString(object, "__module__");
    PyObject *name = module == NULL ? NULL : PyObject_GetAttrString(object, "__qualname__");
    PyObject *shown = name == NULL ? NULL : PyUnicode_FromFormat("<function %S.%S, compiled>", module, name);
    Py_XDECREF(name);
    Py_XDECREF(module);
    if (shown == NULL && PyErr_ExceptionMatches(PyExc_AttributeError)) {
        /* Not yet given the names of a function. */
        PyErr_Clear();
        shown = PyUnicode_FromFormat("<kelvorn._extension.fast object at %p>", (void *)object);
    }
    return shown;
}

/* Pickled as the package's function of its name, as a function is. */
static PyObject *fast_reduce(PyObject *object, PyObject *unused)
{
    (void)unused;
    return PyObject_GetAttrString(object, "__qualname__");
}

static PyMethodDef fast_methods[] = {
    {"__reduce__", fast_reduce, METH_NOARGS, NULL},
    {NULL, NULL, 0, NULL},
};

static PyGetSetDef fast_getset[] = {
    {"__dict__", PyObject_GenericGetDict, PyObject_GenericSetDict, NULL, NULL},
    {NULL, NULL, NULL, NULL, NULL},
};

/* The head's macro ends in a comma of its own; one field named after it
 * says the rest are zero. */
static PyTypeObject FastType = {PyVarObject_HEAD_INIT(NULL, 0).tp_name = "kelvorn._extension.fast"};

/* Its slots set where C's order of fields need not be followed. */
static int fast_type_ready(void)
{
    FastType.tp_basicsize = sizeof(Fast);
    FastType.tp_dealloc = fast_dealloc;
    FastType.tp_repr = fast_repr;
    FastType.tp_vectorcall_offset = offsetof(Fast, vectorcall);
    FastType.tp_call = PyVectorcall_Call;
    FastType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_VECTORCALL;
    FastType.tp_traverse = fast_traverse;
    FastType.tp_clear = fast_clear;
    FastType.tp_methods = fast_methods;
    FastType.tp_getset = fast_getset;
    FastType.tp_dictoffset = offsetof(Fast, dict);
    return PyType_Ready(&FastType);
}

/* fast(kind, globals, fallback, refusals): kind 0 for check_digit, 1 for
 * is_valid; refusals, a tuple of the library's results (-1 to -32) that
 * is_valid answers as not valid. */
static PyObject *fast(PyObject *module, PyObject *const *args, Py_ssize_t nargs)
{
    int32_t kind;
    uint32_t refusals = 0;
    (void)module;
    if (count_is(nargs, 4, "fast") < 0 || int32_of(args[0], &kind) < 0) {
        return NULL;
    }
    if ((kind != FAST_CHECK && kind != FAST_VERIFY) || !PyDict_Check(args[1]) || !PyCallable_Check(args[2]) ||
        !PyTuple_Check(args[3])) {
        PyErr_SetString(PyExc_TypeError, "fast(0 or 1, a module's dict, a function, a tuple of results)");
        return NULL;
    }
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(args[3]); ++i) {
        int32_t refusal;
        if (int32_of(PyTuple_GET_ITEM(args[3], i), &refusal) < 0) {
            return NULL;
        }
        if (refusal >= 0 || refusal < -32) {
            PyErr_SetString(PyExc_ValueError, "fast: a refusal is a result from -1 to -32");
            return NULL;
        }
        refusals |= (uint32_t)1 << (-refusal - 1);
    }
    PyObject *names = PyDict_GetItemString(args[1], "_names");
    PyObject *texts = kind == FAST_CHECK ? PyDict_GetItemString(args[1], "_CHECK_TEXTS") : Py_None;
    if (names == NULL || !PyDict_Check(names) || texts == NULL) {
        PyErr_SetString(PyExc_TypeError, "fast: the module has no _names dict or _CHECK_TEXTS");
        return NULL;
    }
    Fast *self = PyObject_GC_New(Fast, &FastType);
    if (self == NULL) {
        return NULL;
    }
    self->vectorcall = fast_call;
    self->kind = kind;
    self->refusals = refusals;
    self->dict = NULL;
    self->longest = PyUnicode_InternFromString("_LONGEST");
    Py_INCREF(args[1]);
    self->globals = args[1];
    Py_INCREF(names);
    self->names = names;
    Py_INCREF(texts);
    self->texts = texts;
    Py_INCREF(args[2]);
    self->fallback = args[2];
    PyObject_GC_Track((PyObject *)self);
    if (self->longest == NULL) {
        Py_DECREF(self);
        return NULL;
    }
    return (PyObject *)self;
}

#define ENTRY(NAME)                                                                                                    \
    {                                                                                                                  \
#NAME, (PyCFunction)(void (*)(void))NAME, METH_FASTCALL, NULL                                                  \
    }

static PyMethodDef methods[] = {
    ENTRY(check_strict),
    ENTRY(verify_strict),
    ENTRY(check),
    ENTRY(verify),
    ENTRY(complete),
    ENTRY(explain),
    ENTRY(compact),
    ENTRY(format),
    ENTRY(reason),
    ENTRY(reason_name),
    ENTRY(kind_name),
    ENTRY(scheme_tag),
    ENTRY(scheme_description),
    ENTRY(error_class_name),
    ENTRY(version),
    ENTRY(find),
    ENTRY(scheme_count),
    ENTRY(scheme_kind),
    ENTRY(scheme_identifier),
    ENTRY(check_many),
    ENTRY(verify_many),
    ENTRY(check_fixed),
    ENTRY(verify_fixed),
    ENTRY(check_joined),
    ENTRY(verify_joined),
    ENTRY(profile),
    ENTRY(check_list),
    ENTRY(verify_list),
    ENTRY(fast),
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef module = {
    PyModuleDef_HEAD_INIT,
    "kelvorn._extension",
    "kelvorn_ext's functions, the library linked in.",
    0,
    methods,
    NULL,
    NULL,
    NULL,
    NULL,
};

/* Everything else is hidden; CPython 3.8's PyMODINIT_FUNC does not say
 * that its entry point is not. */
#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
PyMODINIT_FUNC
PyInit__extension(void)
{
    if (fast_type_ready() < 0) {
        return NULL;
    }
    return PyModule_Create(&module);
}
