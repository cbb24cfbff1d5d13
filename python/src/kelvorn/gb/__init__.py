"""Identifiers of the United Kingdom, at python-stdnum's paths: ``sedol``."""
